// The projector's closing card fading in.
precision highp float;
varying vec2 texCoord;
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform float p;
void main() {
    vec4 base = texture2D(tex1, texCoord);
    vec4 card = texture2D(tex2, texCoord);
    gl_FragColor = vec4(mix(base.rgb, card.rgb, card.a * clamp(p * 1.4, 0.0, 1.0)), base.a);
}
