#version 330 core
// The character shaders: one directional light, a few point lights and ambient, lit in world space.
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

void main() {
    gl_Position = u_MVP * vec4(a_Position, 1.0);
    v_UV = a_UV;
    v_Color = a_Color;
    v_Normal = mat3(u_Model) * a_Normal;
    v_World = (u_Model * vec4(a_Position, 1.0)).xyz;
}
