// Warm old-photo tones.
precision highp float;
varying vec2 texCoord;
uniform sampler2D tex1;
void main() {
    vec4 c = texture2D(tex1, texCoord);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey * vec3(1.07, 0.74, 0.43), c.a);
}
