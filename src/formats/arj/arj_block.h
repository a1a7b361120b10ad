// The block an unpacked member goes into: a std::string sized without clearing its bytes
// first. The decoder writes a member whole, and clearing tens of megabytes only to write over
// them costs a pass over memory that is not yet in the cache.
#pragma once

#include <cstddef>
#include <string>

namespace tq {

// Writes the first bytes of `data` (`size` bytes of room) and returns how many it wrote.
// Must not throw.
using BlockFill = std::size_t (*)(char* data, std::size_t size, void* context) noexcept;

// Makes `block` `size` bytes long and lets `fill` write them; what it does not write is
// cleared, so every byte of the block is defined. A large block asks the kernel for huge
// pages before it is first touched.
void fillBlock(std::string& block, std::size_t size, BlockFill fill, void* context);

} // namespace tq
