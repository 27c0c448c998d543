#include "platform/PortableRandom.h"

namespace QuillonGL
{

PortableRandom::PortableRandom()
{
    // The table is filled by a multiplicative generator modulo 2^31 - 1 from seed 1, computed without
    // overflowing 32 bits, then stirred by drawing ten rounds of the table.
    int32_t word = 1;
    table[0] = 1;
    for (int i = 1; i < words; ++i)
    {
        const int32_t high = word / 127773;
        const int32_t low = word % 127773;
        word = 16807 * low - 2836 * high;
        if (word < 0)
            word += 2147483647;
        table[i] = static_cast<uint32_t>(word);
    }
    for (int i = 0; i < 10 * words; ++i)
        Next();
}

int PortableRandom::Next()
{
    table[front] += table[rear];
    const int result = static_cast<int>(table[front] >> 1);
    front = static_cast<uint8_t>((front + 1) % words);
    rear = static_cast<uint8_t>((rear + 1) % words);
    return result;
}

} // namespace QuillonGL
