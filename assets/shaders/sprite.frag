#version 330 core
// The main texture times the vertex colour and the material colour; fades change vertex alpha.
uniform sampler2D _MainTex;
uniform vec4 _Color;

in vec2 v_UV;
in vec4 v_Color;
in vec2 v_View;

out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_UV) * v_Color * _Color;
}
