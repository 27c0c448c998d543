#version 430 core
// Depth pre-pass into a two-channel float target, in the show's one depth encoding (the same as
// EndScene/depthBufferShader, read by FX/DoF/dof.fs):
//   red   = the distance from the camera along its view axis, in scene units (1 / gl_FragCoord.w);
//   green = 1, marking that geometry was drawn here (the target is cleared to 0).
out vec4 FragColor;

void main()
{
    FragColor = vec4(1.0 / gl_FragCoord.w, 1.0, 0.0, 1.0);
}
