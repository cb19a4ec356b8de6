// The picture at slot 1 laid over the chain's picture by its own alpha.
precision highp float;
varying vec2 texCoord;
uniform sampler2D tex1;
uniform sampler2D tex2;
void main() {
    vec4 base = texture2D(tex1, texCoord);
    vec4 over = texture2D(tex2, texCoord);
    gl_FragColor = vec4(mix(base.rgb, over.rgb, over.a), base.a);
}
