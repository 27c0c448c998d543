#version 430 core
// Writes into a two-channel half-float target read by glassPostProcess.fs:
//   red   = distance from the eye along the view axis, minus 10 (the camera keeps about 10 units from the
//           figure, and a half float is finest near 0, so the thickness read from two of these stays smooth);
//   green = 1, marking that the figure covers the pixel (the target is cleared to 0).
// The output is opaque because the passes run with blending on.
out vec4 FragColor;

in float EyeDepth;

void main()
{
    FragColor = vec4(EyeDepth - 10.0, 1.0, 0.0, 1.0);
}
