// Beauty, step 1: the high-pass detail of the original (slot 1) over the blurred picture.
precision highp float;
varying vec2 texCoord;
uniform sampler2D tex1;
uniform sampler2D tex2;
void main() {
    vec4 blurred = texture2D(tex1, texCoord);
    vec4 original = texture2D(tex2, texCoord);
    gl_FragColor = vec4(clamp(original.rgb - blurred.rgb + 0.5, 0.0, 1.0), original.a);
}
