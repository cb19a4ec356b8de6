// The picture at slot 1 in a small framed window at the top right.
precision highp float;
varying vec2 texCoord;
uniform sampler2D tex1;
uniform sampler2D tex2;
void main() {
    vec4 base = texture2D(tex1, texCoord);
    vec2 corner = (texCoord - vec2(0.62, 0.62)) / 0.34;
    if (corner.x >= 0.0 && corner.x <= 1.0 && corner.y >= 0.0 && corner.y <= 1.0) {
        bool edge = corner.x < 0.03 || corner.x > 0.97 || corner.y < 0.03 || corner.y > 0.97;
        gl_FragColor = edge ? vec4(1.0) : vec4(texture2D(tex2, corner).rgb, 1.0);
    } else {
        gl_FragColor = base;
    }
}
