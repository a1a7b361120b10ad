// Built as C++23 (see CMakeLists.txt): std::string::resize_and_overwrite sizes a string
// without clearing it, and this file is the only one that needs it. Nothing here is shared
// with the rest of the program but the function below, whose signature is plain C++20.
#include "formats/arj/arj_block.h"

#include "platform/huge_pages.h"

#include <cstring>

namespace tq {

void fillBlock(std::string& block, std::size_t size, BlockFill fill, void* context) {
    block.clear();
    block.shrink_to_fit();
    // Room first: the library of GCC 12 hands the writer a wrong size when
    // resize_and_overwrite has to grow the string itself.
    block.reserve(size);
    // Members run to tens of megabytes; faulting such a block in 4 KB pages costs more than
    // decoding into it.
    adviseHugePages(block.data(), size);
#if defined(__cpp_lib_string_resize_and_overwrite)
    block.resize_and_overwrite(size, [&](char* data, std::size_t) noexcept {
        std::size_t done = fill(data, size, context);
        if (done < size)
            std::memset(data + done, 0, size - done);
        return size;
    });
#else
    block.assign(size, '\0');
    fill(block.data(), size, context);
#endif
}

} // namespace tq
