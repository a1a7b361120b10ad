#!/bin/sh
# Stands in for the register encoder/decoder in tests. Runs in its own folder and records that
# folder and its arguments in kbr.log there.
#   R /Ddd.mm.yyyy /F<in>   "encrypts": copies <in> to rnp/<base of in>.ubf
#   U /F<in> /O<out>        "decodes": copies <in> to <out>
# A file "fail" in the folder makes it exit 5 without output.
pwd >> kbr.log
printf '%s\n' "$@" >> kbr.log
echo "--" >> kbr.log
[ -f fail ] && exit 5
in=""; out=""
for a; do
    case "$a" in
        /F*) in="${a#/F}" ;;
        /O*) out="${a#/O}" ;;
    esac
done
case "$1" in
    R) mkdir -p rnp && cp "$in" "rnp/$(basename "$in" .xml).ubf" ;;
    U) cp "$in" "$out" ;;
    *) exit 2 ;;
esac
exit 0
