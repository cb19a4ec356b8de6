// A soft rosy light from the glow picture at slot 1, screened over the picture.
precision highp float;
varying vec2 texCoord;
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform float intensity;
void main() {
    vec4 base = texture2D(tex1, texCoord);
    vec4 glow = texture2D(tex2, texCoord);
    vec3 screened = 1.0 - (1.0 - base.rgb) * (1.0 - glow.rgb * glow.a * 0.35 * intensity);
    gl_FragColor = vec4(screened, base.a);
}
