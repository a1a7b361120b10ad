// cUnArj: looking into archives. The windows belong to the window library, which binds
// them here; what they do with the operator's choices is decided here, so it runs (and is
// tested) without a display.
#include "formats/arj/arj_windows.h"
#include "formats/arj/unarj.h"

#include "platform/ui_port.h"

#include <cstdlib>

namespace tq {

int cUnArj::mARJ_ViewFile(std::string_view fileName, int flag) {
    Queue<qArjList> list;
    mARJ_ListFile(fileName, list);
    if (list.records() == 0 && flag == 1)
        return 0;
    return mARJ_ListWindow(list, fileName);
}

int cUnArj::mARJ_ShowList(Queue<qArjList>& list) {
    return mARJ_ListWindow(list, {});
}

int cUnArj::mARJ_ListWindow(Queue<qArjList>& list, std::string_view fileName) {
    if (ArjWindows* w = ArjWindows::bound())
        w->listWindow(*this, list, fileName);
    return 0;
}

int cUnArj::mARJ_ViewEntry(std::string_view fileName, const qArjList& entry) {
    if (fileName.empty() || std::abs(entry.LEVEL) != 2)
        return 0;
    return mARJ_ViewMember(fileName, entry, entry.METHOD, entry.LCRC, entry.ORIGINAL_SIZE,
                           entry.COMPRESSED_SIZE, entry.LDATAOFFSET);
}

int cUnArj::mARJ_ViewMember(std::string_view fileName, const qArjList& entry, int32_t method,
                            uint32_t crc, uint32_t originalSize, uint32_t packedSize,
                            uint32_t dataOffset) {
    if (packedSize == 0 || originalSize == 0)
        return 0;
    std::string block;
    // A failed CRC still leaves what was unpacked (the operator has seen the message); only a
    // file that cannot be read, or a member that is not in it, gives no block.
    (void)mUnARJ_FileMember2Heap(fileName, dataOffset, block, method, crc, originalSize,
                                 packedSize);
    if (block.empty())
        return 0;
    ArjWindows* w = ArjWindows::bound();
    return w ? w->memberWindow(*this, entry, block) : 0;
}

int cUnArj::mARJ_ExternalView(const qArjList& entry, const std::string& block) {
    if (!PTRVIEWCLASS) {
        message("Файл архива не показан",
                "Для файлов этого архива здесь не задан просмотр.||Подробности: Не "
                "задан класс для запуска",
                Icon::Warning);
        return -1;
    }
    if (!PTRVIEWFUNCTION) {
        message("Файл архива не показан",
                "Для файлов этого архива здесь не задан просмотр.||Подробности: Не "
                "задана функция для запуска",
                Icon::Warning);
        return -2;
    }
    (void)PTRVIEWFUNCTION(PTRVIEWCLASS, &entry, block.data(), static_cast<uint32_t>(block.size()));
    return 0;
}

} // namespace tq
