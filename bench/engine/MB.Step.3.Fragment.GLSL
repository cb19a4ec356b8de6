// Warms through the second tone curve, then lets a fifth of the untouched picture (slot 2) back in.
varying highp vec2 texCoord;
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform sampler2D tex3;

highp float level(highp float value) {
    return (value * 255.0 + 0.5) / 256.0;
}

void main() {
    lowp vec4 colour = texture2D(tex1, texCoord);
    lowp vec4 toned = vec4(texture2D(tex2, vec2(level(colour.r), 0.5)).r, texture2D(tex2, vec2(level(colour.g), 0.5)).g,
                           texture2D(tex2, vec2(level(colour.b), 0.5)).b, colour.a);
    gl_FragColor = mix(toned, texture2D(tex3, texCoord), 0.2);
}
