#version 430 core
// Depth pre-pass into a two-channel float target, in the show's one depth encoding (the same as
// EndScene/depthBufferShader, read by FX/DoF/dof.fs):
//   red   = gl_FragCoord.z, the window-space depth (0 at the near plane, 1 at the far plane);
//   green = 1, marking that geometry was drawn here (the target is cleared to 0).
out vec4 FragColor;

void main()
{
    FragColor = vec4(gl_FragCoord.z, 1.0, 0.0, 1.0);
}
