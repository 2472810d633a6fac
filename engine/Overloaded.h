// One visitor out of several lambdas, for std::visit over a variant:
//     std::visit(Overloaded{[](const A&) { ... }, [](const B&) { ... }}, value);
#pragma once

namespace zc {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelled out for compilers without aggregate deduction (clang 14 builds the fuzz targets).
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace zc
