// Softens the skin: the picture moved most of the way towards its blur (slot 0: the blur, slot 1: the picture).
varying highp vec2 texCoord;
uniform sampler2D tex1;
uniform sampler2D tex2;

void main() {
    lowp vec4 blurred = texture2D(tex1, texCoord);
    lowp vec4 original = texture2D(tex2, texCoord);
    gl_FragColor = mix(original, blurred, 0.65);
}
