attribute vec4 position; attribute vec4 inputTextureCoordinate; varying vec2 texCoord; void main() { gl_Position = position; texCoord = inputTextureCoordinate.st; }
