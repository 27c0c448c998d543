#version 430 core
// Depth pre-pass into a two-channel float target read by the depth-of-field pass (FX/DoF/dof.fs).
// Encoding, the same in every depth program of the show:
//   red   = the distance from the camera along its view axis, in scene units (1 / gl_FragCoord.w, the
//           clip-space w of a perspective projection);
//   green = 1, marking that geometry was drawn here (the target is cleared to 0).
out vec4 FragColor;

void main()
{
    FragColor = vec4(1.0 / gl_FragCoord.w, 1.0, 0.0, 1.0);
}
