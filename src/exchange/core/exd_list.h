// ExdList: a list that a regulator handler builds and owns (the received files of an archive,
// the messages of a tax-service packet, the customs records...). The exchange core only holds
// it in an archive entry, passes it on to its owner and lets it go; its records and their
// buffers are its owner's business, so letting it go (delete) releases them.
#pragma once

namespace tq {

class ExdList {
public:
    virtual ~ExdList() = default;
};

} // namespace tq
