#version 330 core
// Diffuse light from one direction and from a few points (muzzle flashes, blasts) plus ambient,
// times texture, vertex and material colour. A point light fades to nothing at its range.
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec3 u_LightDir;    // towards the light, world space
uniform vec3 u_LightColor;  // colour x intensity; black without a light
uniform vec3 u_Ambient;
uniform int u_PointCount;
uniform vec3 u_PointPos[4];
uniform vec3 u_PointColor[4];  // colour x intensity
uniform float u_PointRange[4];

in vec2 v_UV;
in vec4 v_Color;
in vec3 v_Normal;
in vec3 v_World;

out vec4 fragColor;

void main() {
    vec3 n = normalize(v_Normal);
    vec3 light = u_Ambient + u_LightColor * max(dot(n, u_LightDir), 0.0);
    for (int i = 0; i < u_PointCount && i < 4; ++i) {
        vec3 to = u_PointPos[i] - v_World;
        float d = length(to);
        float fade = clamp(1.0 - d / u_PointRange[i], 0.0, 1.0);
        light += u_PointColor[i] * fade * fade * max(dot(n, to / max(d, 1e-4)), 0.0);
    }
    vec4 base = texture(_MainTex, v_UV) * v_Color * _Color;
    fragColor = vec4(base.rgb * light, base.a);
}
