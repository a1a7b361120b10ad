#!/bin/sh
# Stands in for the transport client in tests. Runs in its own folder with the mailbox code as
# its one argument and records the folder and the arguments in client.log there. Each run
# takes the files waiting in MailBox/<code>/s (unless a file "hold" exists), then delivers the
# lowest-numbered step of stage/: stage/<n>/r/* into the mailbox's r, stage/<n>/s/* into s.
printf '%s|%s\n' "$(pwd)" "$*" >> client.log
box="MailBox/$1"
[ -f hold ] || rm -f "$box"/s/*.ubf
step=$(ls stage 2>/dev/null | sort -n | head -n 1)
if [ -n "$step" ]; then
    [ -d "stage/$step/r" ] && mv "stage/$step/r/"* "$box/r/" 2>/dev/null
    [ -d "stage/$step/s" ] && mv "stage/$step/s/"* "$box/s/" 2>/dev/null
    rm -rf "stage/$step"
fi
exit 0
