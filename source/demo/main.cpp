#include "demo/DemoOne.h"

int main()
{
    QuillonGL::DemoOne* demo = new QuillonGL::DemoOne();
    demo->Run(demo);
    delete demo;
    return 0;
}
