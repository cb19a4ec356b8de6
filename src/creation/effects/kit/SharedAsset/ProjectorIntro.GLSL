// The projector's opening card (slot 1), fading out over its range.
precision highp float;
varying vec2 texCoord;
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform float p;
void main() {
    vec4 base = texture2D(tex1, texCoord);
    vec4 card = texture2D(tex2, texCoord);
    gl_FragColor = vec4(mix(base.rgb, card.rgb, card.a * (1.0 - clamp(p, 0.0, 1.0))), base.a);
}
