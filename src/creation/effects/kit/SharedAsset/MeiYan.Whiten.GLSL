// Whitening: the tone curve at slot 1 lifts the picture's levels, kept in step with the picture's own detail.
precision highp float;
varying vec2 texCoord;
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform float intensity;
void main() {
    vec4 c = texture2D(tex1, texCoord);
    vec3 curved = vec3(texture2D(tex2, vec2(c.r, 0.5)).r, texture2D(tex2, vec2(c.g, 0.5)).g,
                       texture2D(tex2, vec2(c.b, 0.5)).b);
    gl_FragColor = vec4(mix(c.rgb, curved, intensity), c.a);
}
