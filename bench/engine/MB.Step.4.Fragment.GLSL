// Sets the contrast through the third tone curve.
varying highp vec2 texCoord;
uniform sampler2D tex1;
uniform sampler2D tex2;

highp float level(highp float value) {
    return (value * 255.0 + 0.5) / 256.0;
}

void main() {
    lowp vec4 colour = texture2D(tex1, texCoord);
    gl_FragColor = vec4(texture2D(tex2, vec2(level(colour.r), 0.5)).r, texture2D(tex2, vec2(level(colour.g), 0.5)).g,
                        texture2D(tex2, vec2(level(colour.b), 0.5)).b, colour.a);
}
