#version 330 core
// The last captured screen picture ("_ScreenImage", set for all materials) across the mesh.
uniform sampler2D _ScreenImage;
uniform vec4 _Color;

in vec2 v_UV;
in vec4 v_Color;
in vec2 v_View;

out vec4 fragColor;

void main() {
    fragColor = texture(_ScreenImage, v_UV) * v_Color * _Color;
}
