#version 430 core
// Depth pre-pass into a two-channel float target read by the depth-of-field pass (FX/DoF/dof.fs).
// Encoding, the same in every depth program of the show:
//   red   = gl_FragCoord.z, the window-space depth (0 at the near plane, 1 at the far plane);
//   green = 1, marking that geometry was drawn here (the target is cleared to 0).
// The depth-of-field pass multiplies red by the camera's far distance and compares it with its focus
// "Distance"; keep the scene's Near/Far in step with the projection used here.
out vec4 FragColor;

void main()
{
    FragColor = vec4(gl_FragCoord.z, 1.0, 0.0, 1.0);
}
