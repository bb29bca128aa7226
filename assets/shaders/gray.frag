#version 330 core
// Disabled look: the sprite's luminance, keeping its alpha.
uniform sampler2D _MainTex;
uniform vec4 _Color;

in vec2 v_UV;
in vec4 v_Color;
in vec2 v_View;

out vec4 fragColor;

void main() {
    vec4 c = texture(_MainTex, v_UV) * v_Color * _Color;
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(g, g, g, c.a);
}
