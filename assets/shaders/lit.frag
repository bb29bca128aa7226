#version 330 core
// Diffuse light from one direction plus ambient, times texture, vertex and material colour.
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec3 u_LightDir;    // towards the light, world space
uniform vec3 u_LightColor;  // colour x intensity; black without a light
uniform vec3 u_Ambient;

in vec2 v_UV;
in vec4 v_Color;
in vec3 v_Normal;

out vec4 fragColor;

void main() {
    vec3 n = normalize(v_Normal);
    vec3 light = u_Ambient + u_LightColor * max(dot(n, u_LightDir), 0.0);
    vec4 base = texture(_MainTex, v_UV) * v_Color * _Color;
    fragColor = vec4(base.rgb * light, base.a);
}
