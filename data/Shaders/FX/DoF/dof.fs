#version 430 core
// Depth of field: mixes the sharp and the blurred picture by how far each pixel lies from the focus.
//
// Depth encoding, shared with every depth program whose target feeds this pass
// (EndScene/depthBufferShader, Intro/depthBufferShader, Particles/basicDepth):
//   red   = window-space depth, gl_FragCoord.z (0 at the near plane, 1 at the far plane);
//   green = 1 where geometry was drawn (not read here).
// A pixel's depth in focus units is red * Far. It is sharp where that equals "Distance" and fully
// blurred "Range" units away on either side. For a perspective camera red * Far = Far^2 (d - Near) /
// ((Far - Near) d) at eye distance d, so the focus sits at d = Near * Far^2 / (Far^2 - Distance (Far - Near)):
//   Distance 90,  Near 1, Far 100  -> d ~ 9.2  (the figures, about 10 units from the camera);
//   Distance 900, Near 1, Far 1000 -> d ~ 9.9  (the tube's head, 6 to 8 units ahead);
//   Distance 975, Near 2, Far 1000 -> d ~ 74   (the pollen at ~70, the cog cluster at 90 and beyond).
// Pixels left at the cleared value 0 (nothing drawn) count as nearest and end up blurred, which softens
// the backdrops.
out vec4 FragColor;
in vec2 TexCoords;

uniform sampler2D colorImage;
uniform sampler2D depthImage;
uniform sampler2D blurImage;

uniform float Distance;
uniform float Range;
uniform float Near; // implied by the encoding above; kept so every scene passes the same four values
uniform float Far;

void main()
{
    float depth = texture(depthImage, TexCoords).r * Far;
    // max() keeps a zero range from dividing by zero: everything off the exact focus is then blurred.
    float off = abs(depth - Distance) / max(Range, 1e-6);
    // smoothstep keeps the transition free of a visible edge where the blur starts and where it saturates.
    float amount = smoothstep(0.0, 1.0, off);
    vec3 sharp = texture(colorImage, TexCoords).rgb;
    vec3 blurred = texture(blurImage, TexCoords).rgb;
    FragColor = vec4(mix(sharp, blurred, amount), 1.0);
}
