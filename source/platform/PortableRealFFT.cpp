#include "platform/RealFFT.h"

#include <kissfft/kissfft.hh>

namespace QuillonGL
{

void PortableRealFFT1024(const float* input, float* bins)
{
    // A real transform of 1024 samples is a complex one of 512 pairs plus a pass that separates them; the
    // twiddle table is read-only once made, so one transform serves every thread.
    static const kissfft<float> transform(512, false);
    std::complex<float> out[512];
    transform.transform_real(input, out);
    // The first entry packs the zero-frequency term with the one at half the rate, which is not wanted.
    bins[0] = out[0].real();
    bins[1] = 0.0f;
    for (int i = 1; i < 512; ++i)
    {
        bins[2 * i] = out[i].real();
        bins[2 * i + 1] = out[i].imag();
    }
}

} // namespace QuillonGL
