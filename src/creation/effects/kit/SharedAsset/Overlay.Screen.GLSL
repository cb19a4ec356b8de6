// Light from the effect video at slot 1 screened over the picture.
precision highp float;
varying vec2 texCoord;
uniform sampler2D tex1;
uniform sampler2D tex2;
void main() {
    vec4 base = texture2D(tex1, texCoord);
    vec4 light = texture2D(tex2, texCoord);
    gl_FragColor = vec4(1.0 - (1.0 - base.rgb) * (1.0 - light.rgb), base.a);
}
