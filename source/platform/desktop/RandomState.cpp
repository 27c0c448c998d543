// Desktop back-end of the rand() state: the C library's own generator (glibc's random() table, reached
// through POSIX initstate and setstate), copied whole. Needs a C library whose rand() draws from that table.
#include "platform/RandomState.h"

#include <cstdlib>
#include <cstring>

namespace QuillonGL
{

namespace
{

// rand() draws from random()'s table. initstate hands back that table, its position written into it,
// while it switches to a scratch table; setstate switches back and reads the position again.
char* DefaultTable()
{
    static char scratch[128];
    return initstate(1, scratch, sizeof(scratch));
}

} // namespace

void RandomState::Save()
{
    char* table = DefaultTable();
    std::memcpy(bytes, table, stateBytes);
    setstate(table);
    saved = true;
}

void RandomState::Restore() const
{
    if (!saved)
        return;
    char* table = DefaultTable();
    std::memcpy(table, bytes, stateBytes);
    setstate(table);
}

} // namespace QuillonGL
