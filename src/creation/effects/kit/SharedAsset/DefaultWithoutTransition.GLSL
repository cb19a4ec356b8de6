// A photo show: one photo after another, a second each, from the still pictures at slots 0 to 5.
precision highp float;
varying vec2 texCoord;
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform sampler2D tex3;
uniform sampler2D tex4;
uniform sampler2D tex5;
uniform sampler2D tex6;
uniform float t;
uniform int sourceCount;
void main() {
    int count = sourceCount > 0 ? sourceCount : 1;
    int shown = int(mod(floor(t), float(count)));
    if (shown == 0) gl_FragColor = texture2D(tex1, texCoord);
    else if (shown == 1) gl_FragColor = texture2D(tex2, texCoord);
    else if (shown == 2) gl_FragColor = texture2D(tex3, texCoord);
    else if (shown == 3) gl_FragColor = texture2D(tex4, texCoord);
    else if (shown == 4) gl_FragColor = texture2D(tex5, texCoord);
    else gl_FragColor = texture2D(tex6, texCoord);
}
