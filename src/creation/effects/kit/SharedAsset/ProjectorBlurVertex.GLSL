// Five taps along the stage's axis.
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
uniform float texelWidthOffset;
uniform float texelHeightOffset;
varying vec2 taps[5];
void main() {
    gl_Position = position;
    vec2 step = vec2(texelWidthOffset, texelHeightOffset) * 2.0;
    for (int i = 0; i < 5; ++i)
        taps[i] = inputTextureCoordinate.st + step * float(i - 2);
}
