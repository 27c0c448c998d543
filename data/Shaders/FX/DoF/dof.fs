#version 430 core
// Depth of field: mixes the sharp and the blurred picture by how far each pixel lies from the sharp zone.
//
// Depth encoding, shared by every depth program whose target feeds this pass (EndScene/depthBufferShader,
// Intro/depthBufferShader, Particles/basicDepth):
//   red   = the pixel's distance from the camera along its view axis, in scene units (1 / gl_FragCoord.w);
//   green = 1 where geometry was drawn. Both stay 0 where nothing was drawn.
//
// The rule works on a focus scale u = Far * (1 - Near / d) for a distance d: 0 at the near plane, Far at
// infinity, even in 1/d, which is what a lens's blur grows with. "Distance" is where the sharp zone begins
// on that scale: a scene focuses on the near face of its subject, and the zone reaches "Range" further
// back, so the whole subject is sharp. The blur then grows over one more Range in front of and behind the
// zone. Pixels where nothing was drawn count as nearest (u = 0) and come out blurred, which softens the
// backdrops.
// What the scenes' values give (distance d from the camera):
//   Ballerina  Distance 90,  Range 100, Near 1, Far 100:  sharp from d = 10 on (the figures stand at 8 to 11
//              and are at most a few thousandths blurred); only what nearly touches the lens (d < 1.1) is
//              blurred by 90 % or more;
//   Climb      Distance 900, Range 300, Near 1, Far 1000: sharp from d = 10 on; the tube's head at 6 to 8 is
//              2 to 13 % blurred, a blossom at 4 half blurred, anything nearer than 2.5 fully;
//   End        Distance 975, Range 10,  Near 2, Far 1000: sharp from d = 80 to 133 (the cog cluster),
//              pollen at 65 about 60 % blurred, fully nearer than 57 and beyond 400.
out vec4 FragColor;
in vec2 TexCoords;

uniform sampler2D colorImage;
uniform sampler2D depthImage;
uniform sampler2D blurImage;

uniform float Distance;
uniform float Range;
uniform float Near;
uniform float Far;

void main()
{
    float d = texture(depthImage, TexCoords).r;
    // Nothing drawn (0) and anything at or inside the near plane sit at the scale's start.
    float u = Far * (1.0 - Near / max(d, Near));
    // max() keeps a zero range from dividing by zero: then only the exact focus is sharp.
    float range = max(Range, 1e-6);
    float off = max(Distance - u, u - (Distance + Range)) / range;
    // smoothstep keeps the transition free of a visible edge where the blur starts and where it saturates.
    float amount = smoothstep(0.0, 1.0, off);
    vec3 sharp = texture(colorImage, TexCoords).rgb;
    vec3 blurred = texture(blurImage, TexCoords).rgb;
    FragColor = vec4(mix(sharp, blurred, amount), 1.0);
}
