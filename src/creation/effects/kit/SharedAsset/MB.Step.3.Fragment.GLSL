// Beauty, step 3: the original (slot 2) smoothed where the mask (slot 0) says skin, graded by lookup 2 (slot 1).
precision highp float;
varying vec2 texCoord;
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform sampler2D tex3;
void main() {
    float mask = texture2D(tex1, texCoord).r;
    vec4 original = texture2D(tex3, texCoord);
    vec3 graded = vec3(texture2D(tex2, vec2(original.r, 0.5)).r, texture2D(tex2, vec2(original.g, 0.5)).g,
                       texture2D(tex2, vec2(original.b, 0.5)).b);
    gl_FragColor = vec4(mix(original.rgb, graded, mask), original.a);
}
