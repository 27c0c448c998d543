#include "platform/PortableRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace QuillonGL
{
namespace
{

// The browser build draws every random choice of the show from PortableRandom; the desktop from the C
// library's rand(), never seeded. The same numbers in the same order make the same show.
TEST(PortableRandomTest, DrawsTheDesktopLibrarysUnseededSequence)
{
    // A fresh generator of the library's own, in the state rand() starts from: seed 1, a 128-byte table.
    char table[128] = {};
    random_data library = {};
    ASSERT_EQ(initstate_r(1, table, sizeof(table), &library), 0);
    PortableRandom portable;
    for (int i = 0; i < 200000; ++i)
    {
        int32_t expected = 0;
        ASSERT_EQ(random_r(&library, &expected), 0);
        ASSERT_EQ(portable.Next(), expected) << "draw " << i;
    }
}

} // namespace
} // namespace QuillonGL
