// Keeps the ENet library initialised while anything in the process uses it.
//
// enet_initialize is process-wide by nature (ENet's own socket layer and clock base), while
// servers and clients come and go per World and per test. Every ENet user holds one
// EnetLibrary; the first initialises ENet, the last one out deinitialises it.
#pragma once

namespace zc::rooms {

class EnetLibrary {
public:
    EnetLibrary();
    ~EnetLibrary();
    EnetLibrary(const EnetLibrary&) = delete;
    EnetLibrary& operator=(const EnetLibrary&) = delete;

    // False when enet_initialize failed; nothing ENet may be used then.
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

}  // namespace zc::rooms
