// A light, steady blur of the projected picture.
precision highp float;
uniform sampler2D tex1;
varying vec2 taps[5];
void main() {
    gl_FragColor = texture2D(tex1, taps[2]) * 0.6 + (texture2D(tex1, taps[1]) + texture2D(tex1, taps[3])) * 0.2;
}
