// Counts every allocation in this test program, to show that a passing CHECK allocates nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "zb/logging/log.h"

namespace {
std::size_t allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Kept out of line: inlined, GCC at -Os sees free() on what `new` returned and takes the matched
// pair for a mismatched one (-Wmismatched-new-delete).
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(Check, PassingCheckAllocatesNothing) {
    int value = 2;
    std::size_t before = allocations;
    CHECK(value == 2) << "never built";
    EXPECT_EQ(allocations, before);
}

TEST(Check, MessagesDoAllocateTheirRecord) {
    std::size_t before = allocations;
    { cpplog::LogMessage("a.cpp", 1, cpplog::LL_INFO, nullptr).getStream() << "counted"; }
    EXPECT_GT(allocations, before);
}

}  // namespace
