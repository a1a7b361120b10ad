// cXML.mDir2XML: every file of a list of folders into one tag queue, oldest first.
#include "common/xml.h"

#include "common/files_queue.h"
#include "common/tcio.h"
#include "platform/fs.h"

#include <algorithm>
#include <new>

namespace tq {

namespace {

// One folder of the list (CP1251).
struct tqXMLFolder {
    cstring<256> NAME;
};
TQ_RECORD(tqXMLFolder, TQ_FIELD(NAME))

} // namespace

int cXML::mDir2XML(tqXML& q, std::string_view folders, int thisFolderOnly, std::string_view masks) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    tcIO& tc = io();
    Queue<tqXMLFolder> folderList;
    tc.mStr2Queue(folders, folderList, false, "|");
    Queue<tqFiles> files;
    for (const tqXMLFolder& f : folderList) {
        std::string folder = f.NAME.str();
        if (folder.empty())
            continue;
        // Each folder ends with its separator: "\" as the settings write folders, "/" for a
        // POSIX folder, so that the file names read back as the folder was given.
        tc.mDir2Queue(files, fs::withSeparator(folder), thisFolderOnly != 0, masks);
    }
    if (files.records() == 0)
        return 0;
    files.sortBy([](const tqFiles& a, const tqFiles& b) {
        return a.DATE != b.DATE ? a.DATE < b.DATE : a.TIME < b.TIME;
    });
    mFreeQueue(q);
    // A damaged file does not stop the others; the first failure is the result.
    int result = 0;
    try {
        q.add(XmlKind::Root, 1, {}, "Задание", {});
        int32_t place = 0;
        for (const tqFiles& f : files) {
            ++place;
            if (f.SZFULLNAME.view().empty())
                continue;
            const int r = nextFile(q, f.SZFULLNAME.view(), place);
            if (r < 0 && result == 0)
                result = r;
        }
    } catch (const std::bad_alloc&) {
        // The queue keeps the files read so far; the error list says why it ends there.
        result = noMemory();
    }
    return result;
}

} // namespace tq
