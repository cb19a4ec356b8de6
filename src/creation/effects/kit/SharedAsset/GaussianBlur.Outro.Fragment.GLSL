// The outro's blur, growing with the progress through the filter's range.
precision highp float;
uniform sampler2D tex1;
uniform float p;
varying vec2 taps[5];
void main() {
    vec4 centre = texture2D(tex1, taps[2]);
    vec4 blurred = centre * 0.4 + (texture2D(tex1, taps[1]) + texture2D(tex1, taps[3])) * 0.2 +
                   (texture2D(tex1, taps[0]) + texture2D(tex1, taps[4])) * 0.1;
    gl_FragColor = mix(centre, blurred, clamp(p * 1.5, 0.0, 1.0));
}
