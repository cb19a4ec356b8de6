// Beauty, step 2: the detail mapped through the first lookup row (slot 1), softening strong edges less.
precision highp float;
varying vec2 texCoord;
uniform sampler2D tex1;
uniform sampler2D tex2;
void main() {
    vec4 detail = texture2D(tex1, texCoord);
    float level = dot(detail.rgb, vec3(0.333));
    gl_FragColor = vec4(vec3(texture2D(tex2, vec2(level, 0.5)).r), 1.0);
}
