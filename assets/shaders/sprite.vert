#version 330 core
// Shared by the sprite shaders: passes texture coordinates, vertex colour and the position in
// the camera's view (-1 to 1) for clipping.
uniform mat4 u_MVP;

in vec3 a_Position;
in vec2 a_UV;
in vec4 a_Color;

out vec2 v_UV;
out vec4 v_Color;
out vec2 v_View;

void main() {
    gl_Position = u_MVP * vec4(a_Position, 1.0);
    v_UV = a_UV;
    v_Color = a_Color;
    v_View = gl_Position.xy / gl_Position.w;
}
