#version 330 core
// The shop's avatar shader: the character lighting, plus where the eye is so the fragment can
// ring the silhouette with the outline colour. The eye is the point the projection sends to
// infinity, read back from the matrices.
uniform mat4 u_MVP;
uniform mat4 u_Model;

in vec3 a_Position;
in vec2 a_UV;
in vec4 a_Color;
in vec3 a_Normal;

out vec2 v_UV;
out vec4 v_Color;
out vec3 v_Normal;
out vec3 v_World;
out vec3 v_Eye;

void main() {
    gl_Position = u_MVP * vec4(a_Position, 1.0);
    v_UV = a_UV;
    v_Color = a_Color;
    v_Normal = mat3(u_Model) * a_Normal;
    v_World = (u_Model * vec4(a_Position, 1.0)).xyz;
    vec4 eye = inverse(u_MVP * inverse(u_Model)) * vec4(0.0, 0.0, -1.0, 0.0);
    v_Eye = abs(eye.w) > 1e-6 ? eye.xyz / eye.w : v_World + vec3(0.0, 0.0, -1.0);
}
