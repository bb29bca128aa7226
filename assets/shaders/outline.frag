#version 330 core
// Lit like the other characters, tinted by _Color, with the outline colour laid over the edges
// that turn away from the eye, as strong as its alpha (alpha 0: no outline).
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _OutlineColor;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;

in vec2 v_UV;
in vec4 v_Color;
in vec3 v_Normal;
in vec3 v_World;
in vec3 v_Eye;

out vec4 fragColor;

void main() {
    vec3 n = normalize(v_Normal);
    vec3 light = u_Ambient + u_LightColor * max(dot(n, u_LightDir), 0.0);
    vec4 base = texture(_MainTex, v_UV) * v_Color * _Color;
    vec3 to_eye = normalize(v_Eye - v_World);
    float edge = 1.0 - clamp(abs(dot(n, to_eye)), 0.0, 1.0);
    float rim = smoothstep(0.35, 0.85, edge) * _OutlineColor.a;
    fragColor = vec4(mix(base.rgb * light, _OutlineColor.rgb, rim), base.a);
}
