#pragma once

#include "core/QuillonDemo.h"

namespace QuillonGL
{

// The show. For now a frame that opens the window and ends itself after the show's length.
class DemoOne : public QuillonDemo
{
public:
    DemoOne();
    void Update(double time) override;
    void Render(double time) override;
    void OnKey(int key, int action) override;
};

} // namespace QuillonGL
