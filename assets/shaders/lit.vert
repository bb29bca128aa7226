#version 330 core
// The character shaders: one directional light and ambient, lit per vertex in world space.
uniform mat4 u_MVP;
uniform mat4 u_Model;

in vec3 a_Position;
in vec2 a_UV;
in vec4 a_Color;
in vec3 a_Normal;

out vec2 v_UV;
out vec4 v_Color;
out vec3 v_Normal;

void main() {
    gl_Position = u_MVP * vec4(a_Position, 1.0);
    v_UV = a_UV;
    v_Color = a_Color;
    v_Normal = mat3(u_Model) * a_Normal;
}
