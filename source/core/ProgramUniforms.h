#pragma once

#include <string>
#include <vector>

namespace QuillonGL
{

// The values of a linked program's uniforms (those outside blocks), by name, so that they can be given to
// the program again after it is linked anew, or after frames have changed them.
class ProgramUniforms
{
public:
    // Reads every active uniform of `program`, each element of an array under its own name.
    void Read(unsigned int program);
    // Sets each value read on `program` where it has a uniform of that name and type; the program current
    // before is current again afterwards.
    void Write(unsigned int program) const;

    struct Value
    {
        std::string name;
        unsigned int type = 0;
        // Floats, or the bits of ints, unsigned ints and booleans (samplers are ints).
        std::vector<float> floats;
        std::vector<int> ints;
    };
    std::vector<Value> values;
};

} // namespace QuillonGL
