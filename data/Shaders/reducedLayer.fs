#version 430 core
// Adds a layer drawn at a reduced size. Its light is filtered up; its depth is the nearest the layer has
// among the four texels the filter reads, so the picture's own depth test hides the layer exactly where
// the scene's geometry stands in front of all of it, outline pixels included.
out vec4 FragColor;
in vec2 TexCoords;

uniform sampler2D layerColor;
uniform sampler2D layerDepth;

void main()
{
    vec3 light = texture(layerColor, TexCoords).rgb;
    if (max(light.r, max(light.g, light.b)) <= 0.0)
        discard;
    ivec2 size = textureSize(layerDepth, 0);
    ivec2 base = ivec2(floor(TexCoords * vec2(size) - 0.5));
    float depth = 1.0;
    for (int y = 0; y <= 1; ++y)
        for (int x = 0; x <= 1; ++x)
            depth = min(depth, texelFetch(layerDepth, clamp(base + ivec2(x, y), ivec2(0), size - 1), 0).r);
    gl_FragDepth = depth;
    FragColor = vec4(light, 1.0);
}
